# Blender's own glTF importer and exporter on .glb files, run headless by the road-back tests:
#
#   blender -b --factory-startup --python blender_glb.py -- place OUT_DIR FPS GLB...
#       imports each GLB and writes, for every key of its first animation, where Blender's
#       evaluated meshes put every vertex (world space, Blender's Z up): OUT_DIR/NAME.blender
#       holds "frames vertices" then one "x y z" line per vertex per frame.
#   blender -b --factory-startup --python blender_glb.py -- reexport OUT_DIR FPS GLB...
#       imports each GLB and exports it again as OUT_DIR/NAME.blender.glb with the settings
#       docs/inspect.md gives for keeping a character: every bone influence, the clip's own
#       rate, no resampling.
#
# FPS is the rate the .glb's keys were written at: the importer turns key times into frames
# at the scene's rate, so with the same rate key k lands on frame k.
import os
import sys

import numpy

# Debian's Blender 3.4 glTF importer still calls numpy.bool, which numpy 1.24 removed; it
# meant the plain bool.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

import bpy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "testsupport", "blender"))
from blender_scene_parts import evaluated_points  # noqa: E402


def fresh_scene(fps):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.context.scene.render.fps = fps
    bpy.context.scene.render.fps_base = 1.0


def import_glb(path, fps):
    fresh_scene(fps)
    bpy.ops.import_scene.gltf(filepath=path)


def key_count():
    # The last key's frame, not the action's range: Blender widens a range of one key to two frames.
    last = 0
    for action in bpy.data.actions:
        for curve in action.fcurves:
            if len(curve.keyframe_points):
                last = max(last, int(round(curve.keyframe_points[-1].co[0])))
    return last + 1


def skinned_objects():
    return sorted((o for o in bpy.context.scene.objects if o.type == "MESH"), key=lambda o: o.name)


def write_places(path, fps, out_dir):
    import_glb(path, fps)
    scene = bpy.context.scene
    objects = skinned_objects()
    frames = key_count()
    lines = []
    vertices = 0
    for frame in range(frames):
        scene.frame_set(frame)
        points = evaluated_points(objects)
        lines.extend("%.9g %.9g %.9g" % (p.x, p.y, p.z) for p in points)
        vertices = len(points)
    name = os.path.splitext(os.path.basename(path))[0]
    with open(os.path.join(out_dir, name + ".blender"), "w") as out:
        out.write("%d %d\n" % (frames, vertices))
        out.write("\n".join(lines))
        out.write("\n")


def reexport(path, fps, out_dir):
    import_glb(path, fps)
    name = os.path.splitext(os.path.basename(path))[0]
    bpy.ops.export_scene.gltf(
        filepath=os.path.join(out_dir, name + ".blender.glb"),
        export_format="GLB",
        export_all_influences=True,
        export_force_sampling=False,
        export_frame_range=False,
        export_frame_step=1,
        export_def_bones=False,
        export_optimize_animation_size=False,
        export_anim_single_armature=True,
        export_reset_pose_bones=True,
    )


def main():
    args = sys.argv[sys.argv.index("--") + 1:]
    mode, out_dir, fps, paths = args[0], args[1], int(args[2]), args[3:]
    for path in paths:
        if mode == "place":
            write_places(path, fps, out_dir)
        elif mode == "reexport":
            reexport(path, fps, out_dir)
        else:
            raise SystemExit("unknown mode " + mode)


try:
    main()
except Exception as error:  # a failure must fail the test, not leave Blender's status at 0
    import traceback
    traceback.print_exc()
    sys.exit(1)
