# Builds a small skinned character in Blender and writes it with Blender's own FBX and Collada
# exporters at their default settings: an armature "Armature" with bones "hips", "spine" and
# "tag_weapon", a mesh "Body" skinned to it with automatic weights, and one action "walk".
#   blender -b --factory-startup --python make_rig_files.py -- OUT_DIR
import os
import sys

import bpy

out_dir = sys.argv[sys.argv.index("--") + 1]
bpy.ops.wm.read_factory_settings(use_empty=True)
scene = bpy.context.scene
scene.render.fps = 24
scene.frame_start = 1
scene.frame_end = 25

bpy.ops.object.armature_add(enter_editmode=True, location=(0, 0, 0))
armature = bpy.context.object
armature.name = "Armature"
bones = armature.data.edit_bones
hips = bones[0]
hips.name = "hips"
hips.head, hips.tail = (0, 0, 0.5), (0, 0, 1.0)
spine = bones.new("spine")
spine.head, spine.tail, spine.parent = (0, 0, 1.0), (0, 0, 1.6), hips
tag = bones.new("tag_weapon")
tag.head, tag.tail, tag.parent = (0.3, 0, 1.2), (0.3, 0, 1.4), spine
bpy.ops.object.mode_set(mode="OBJECT")

bpy.ops.mesh.primitive_cylinder_add(vertices=8, radius=0.2, depth=1.2, location=(0, 0, 1.1))
body = bpy.context.object
body.name = "Body"
bpy.ops.object.mode_set(mode="EDIT")
bpy.ops.mesh.subdivide(number_cuts=4)
bpy.ops.object.mode_set(mode="OBJECT")
body.select_set(True)
armature.select_set(True)
bpy.context.view_layer.objects.active = armature
bpy.ops.object.parent_set(type="ARMATURE_AUTO")

armature.animation_data_create()
action = bpy.data.actions.new("walk")
armature.animation_data.action = action
bpy.context.view_layer.objects.active = armature
bpy.ops.object.mode_set(mode="POSE")
pose_spine = armature.pose.bones["spine"]
pose_spine.rotation_mode = "XYZ"
for frame, angle in ((1, 0.0), (13, 0.5), (25, 0.0)):
    pose_spine.rotation_euler = (angle, 0, 0)
    pose_spine.keyframe_insert("rotation_euler", frame=frame)
bpy.ops.object.mode_set(mode="OBJECT")

bpy.ops.export_scene.fbx(filepath=os.path.join(out_dir, "rig.fbx"))
bpy.ops.wm.collada_export(filepath=os.path.join(out_dir, "rig.dae"))
