# The export's cost inside Blender (Blender's own start-up left out): a 50-bone character with
# three 60-frame actions, exported a few times; prints the operator's time, Blender's share of it
# (its glTF export) and the commands' (quarnel-character on that glTF), each the median of the
# runs. Run: cmake --build build --target blender_export_bench
import math
import os
import statistics
import sys
import time

import bpy

# The add-on and these helpers are imported from the source tree: leave no bytecode there.
sys.dont_write_bytecode = True

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
import addon_harness as harness  # noqa: E402

RUNS = 7
BONES = 50
FRAMES = 60


def fifty_bones():
    """A spine of 10 and four limbs of 10, each bone 0.1 long."""
    bones = [("spine0", None, (0, 0, 1.0), (0, 0, 1.1), True)]
    for i in range(1, 10):
        bones.append(("spine%d" % i, "spine%d" % (i - 1), (0, 0, 1.0 + 0.1 * i), (0, 0, 1.1 + 0.1 * i), True))
    for limb, (dx, z) in enumerate(((1, 1.8), (-1, 1.8), (1, 1.0), (-1, 1.0))):
        parent = "spine8" if z > 1.5 else "spine0"
        for i in range(10):
            name = "limb%d_%d" % (limb, i)
            bones.append((name, parent, (dx * 0.1 * i, 0, z), (dx * 0.1 * (i + 1), 0, z), True))
            parent = name
    assert len(bones) == BONES
    return bones


def build():
    armature = harness.build_armature("Rig", fifty_bones())
    parts = [harness.tube("spine", (0, 0, 0.95), (0, 0, 2.05), 0.2, rings=20, sides=16)]
    for dx, z in ((1, 1.8), (-1, 1.8), (1, 1.0), (-1, 1.0)):
        parts.append(harness.tube("limb", (dx * 0.05, 0, z), (dx * 1.0, 0, z), 0.05, rings=20, sides=12))
    body = harness.join(parts, "Body")
    harness.weight_automatically(body, armature)
    for number, action in enumerate(("walk", "run", "idle")):
        def pose(bones, t, number=number):
            bones["spine0"].location = (0, 0, (number + 1) * t)
            for bone in bones:
                bone.rotation_euler = (0.2 * math.sin(2 * math.pi * (t + number * 0.1)), 0, 0)
        harness.key_action(armature, action, 1, FRAMES, pose)
    bpy.context.view_layer.objects.active = armature
    return body


def main():
    arguments = harness.parse_arguments()
    tools = harness.tools_folder(arguments)
    harness.fresh_scene(arguments.addon, tools, fps=30)
    body = build()
    out = harness.fresh_folder(os.path.join(arguments.scratch, "out"))

    # Blender's share: the same glTF export the operator makes, timed alone.
    from io_quarnel import character_command, gltf_export, scene_gather
    armature, meshes, props = scene_gather.gather_objects(bpy.context)
    actions = scene_gather.armature_actions(bpy.data, armature)
    settings = character_command.CharacterSettings(
        clips=[a.name for a in actions], scene_rate=30, sample_rate=30,
        root_bone=scene_gather.default_root_bone(armature, actions))
    gltf_times, command_times, operator_times = [], [], []
    for _ in range(RUNS):
        start = time.perf_counter()
        scene_path = os.path.join(out, "scene.glb")
        gltf_export.write_gltf(bpy.context, scene_path, armature, meshes, props)
        gltf_times.append(time.perf_counter() - start)
        start = time.perf_counter()
        character_command.export_character(tools, scene_path, os.path.join(out, "alone"), settings,
                                           lambda kind, text: None, lambda done, total: None)
        command_times.append(time.perf_counter() - start)
        start = time.perf_counter()
        result = bpy.ops.export_scene.quarnel_character(filepath=os.path.join(out, "hero.mds"))
        operator_times.append(time.perf_counter() - start)
        assert result == {"FINISHED"}, result
    # Medians: a best-of for each part alone would pair runs that differ.
    operator, gltf, command = (statistics.median(t) for t in (operator_times, gltf_times, command_times))
    print("export bench: %d bones, %d vertices, 3 actions of %d frames, median of %d runs"
          % (BONES, len(body.data.vertices), FRAMES, RUNS))
    print("  operator: %.3f s (goal 2 s)" % operator)
    print("  Blender's glTF export: %.3f s (%.0f%% of the operator)" % (gltf, 100 * gltf / operator))
    print("  quarnel-character alone on that glTF: %.3f s" % command)


main()
