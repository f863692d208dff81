# What an export takes from the scene: the armature, the meshes it deforms, the meshes parented
# to its bones, the actions that animate it and the root bone; and the checks made before
# anything is written.
import re

from .tools import ToolError

_BONE_LOCATION = re.compile(r'^pose\.bones\["((?:[^"\\]|\\.)*)"\]\.location$')
_BONE_CHANNEL = re.compile(r'^pose\.bones\["((?:[^"\\]|\\.)*)"\]')

# A bone whose location keys differ by more than this (in the bone's own units) travels; below
# it the keys only hold a value Blender wrote.
TRAVEL_TOLERANCE = 1e-5


def find_armature(context):
    """The active object when it is an armature, else the scene's only armature."""
    active = context.view_layer.objects.active
    if active is not None and active.type == "ARMATURE":
        return active
    armatures = [o for o in context.scene.objects if o.type == "ARMATURE"]
    if len(armatures) == 1:
        return armatures[0]
    if not armatures:
        raise ToolError("no armature: the scene needs an armature that deforms a mesh")
    raise ToolError("%d armatures and none is active: select the one to export" % len(armatures))


def deformed_meshes(context, armature):
    return [o for o in context.scene.objects if o.type == "MESH" and any(
        m.type == "ARMATURE" and m.object == armature for m in o.modifiers)]


def bone_props(context, armature):
    """Meshes parented to one of the armature's bones: they follow it rigidly, without weights."""
    return [o for o in context.scene.objects
            if o.type == "MESH" and o.parent == armature and o.parent_type == "BONE"]


def check_weights(armature, mesh_object):
    bones = {bone.name for bone in armature.data.bones if bone.use_deform}
    groups = {g.index for g in mesh_object.vertex_groups if g.name in bones}
    if groups:
        for vertex in mesh_object.data.vertices:
            for element in vertex.groups:
                if element.group in groups and element.weight > 0.0:
                    return
    raise ToolError('mesh "%s" has no weights on the bones of "%s": weight it to the bones '
                    '(Parent > With Automatic Weights) or parent it to a bone'
                    % (mesh_object.name, armature.name))


def gather_objects(context):
    """(armature, deformed meshes, bone props), checked: an armature that deforms at least one
    mesh, and weights on its bones in every mesh it deforms."""
    armature = find_armature(context)
    meshes = deformed_meshes(context, armature)
    if not meshes:
        raise ToolError('armature "%s" deforms no mesh: give a mesh an Armature modifier for it '
                        '(Parent > With Automatic Weights)' % armature.name)
    for mesh_object in meshes:
        check_weights(armature, mesh_object)
    return armature, meshes, bone_props(context, armature)


def armature_actions(bpy_data, armature):
    """Every action that keys a bone of the armature. Blender's glTF exporter writes every
    action that keys bones as an animation of the only armature it exports; the others' would
    be clips that move nothing here."""
    bones = armature.data.bones
    return [a for a in bpy_data.actions if a.id_root == "OBJECT"
            and any(m and _unescape(m.group(1)) in bones
                    for m in (_BONE_CHANNEL.match(curve.data_path) for curve in a.fcurves))]


def _unescape(name):
    return re.sub(r"\\(.)", r"\1", name)


def travelling_bones(actions):
    moving = set()
    for action in actions:
        for curve in action.fcurves:
            match = _BONE_LOCATION.match(curve.data_path)
            if not match or not len(curve.keyframe_points):
                continue
            values = [point.co[1] for point in curve.keyframe_points]
            if max(values) - min(values) > TRAVEL_TOLERANCE:
                moving.add(_unescape(match.group(1)))
    return moving


def bones_top_down(armature):
    """The armature's bones, every bone after its parent, nearer the top first."""
    order = []
    level = [b for b in armature.data.bones if b.parent is None]
    while level:
        order.extend(level)
        level = [child for bone in level for child in bone.children]
    return order


def default_root_bone(armature, actions):
    """The topmost bone whose location the actions move (the one whose travel a game takes out
    of the poses), or "" when none moves."""
    moving = travelling_bones(actions)
    for bone in bones_top_down(armature):
        if bone.name in moving:
            return bone.name
    return ""


def shape_key_notices(meshes):
    notices = []
    for mesh_object in meshes:
        keys = mesh_object.data.shape_keys
        if keys is not None and len(keys.key_blocks) > 1:
            notices.append('mesh "%s" has shape keys: the game\'s mesh holds none, its basis shape '
                           'is exported' % mesh_object.name)
    return notices
