# File > Import > Game character (.mds): quarnel-gltf writes the character as a .glb, Blender's
# own glTF importer reads it, and each clip's action gets the clip's name.
import json
import os
import struct
import tempfile

import bpy
from bpy_extras.io_utils import ImportHelper

from . import numpy_compat, preferences, tools
from .character_command import decimal
from .export_operator import scene_rate
from .tools import ToolError


def glb_animation_names(path):
    """The animations' names in a .glb's JSON chunk (the header, then the chunk's length)."""
    with open(path, "rb") as glb:
        head = glb.read(20)
        length = struct.unpack_from("<I", head, 12)[0]
        document = json.loads(glb.read(length))
    return [a.get("name", "") for a in document.get("animations", [])]


def rename_actions(new_actions, clip_names):
    """Blender's importer names an action <animation>_<object>; the clip's name is kept. The
    longest clip name that fits wins, so "walk" and "walk_fast" stay apart."""
    for action in new_actions:
        fits = [c for c in clip_names if action.name == c or action.name.startswith(c + "_")]
        if fits:
            action.name = max(fits, key=len)


def set_scene_rate(scene, rate):
    whole = round(rate)
    scene.render.fps = max(1, whole)
    scene.render.fps_base = scene.render.fps / rate


class IMPORT_SCENE_OT_quarnel_character(bpy.types.Operator, ImportHelper):
    """Import a game character: NAME.mds, NAME.mdm and every NAME.mda and NAME_*.mda beside them"""
    bl_idname = "import_scene.quarnel_character"
    bl_label = "Import Game Character"
    bl_options = {"UNDO", "PRESET"}

    filename_ext = ".mds"
    filter_glob: bpy.props.StringProperty(default="*.mds", options={"HIDDEN"})

    frame_rate: bpy.props.FloatProperty(
        name="Frame rate", min=0.0, max=1000.0, default=0.0,
        description="Game frames a second (the files hold no rate), kept as the scene's; "
                    "0: the scene's frame rate, the export's default")

    def invoke(self, context, event):
        self.frame_rate = scene_rate(context.scene)
        return ImportHelper.invoke(self, context, event)

    def execute(self, context):
        try:
            self.load(context)
        except ToolError as error:
            for line in str(error).splitlines():
                self.report({"ERROR"}, line)
            return {"CANCELLED"}
        return {"FINISHED"}

    def load(self, context):
        path = bpy.path.abspath(self.filepath)
        base, suffix = os.path.splitext(path)
        if suffix.lower() != ".mds":
            base = path
        if not os.path.isfile(base + ".mds"):
            raise ToolError("%s.mds: no such file" % base)
        rate = self.frame_rate or scene_rate(context.scene)
        gltf = tools.require_commands([tools.GLTF], preferences.tools_folder(context))[tools.GLTF]
        with tempfile.TemporaryDirectory(prefix="io_quarnel.") as scratch:
            glb = os.path.join(scratch, os.path.basename(base) + ".glb")
            lines = []
            status = tools.run([gltf, "--fps=" + decimal(rate), "--", base, glb], lines.append)
            if status != 0:
                raise ToolError("\n".join(lines) or "quarnel-gltf failed with status %d" % status)
            clip_names = glb_animation_names(glb)
            set_scene_rate(context.scene, rate)
            numpy_compat.restore_numpy_bool()
            before = set(bpy.data.actions)
            bpy.ops.import_scene.gltf(filepath=glb)
            rename_actions([a for a in bpy.data.actions if a not in before], clip_names)
        self.report({"INFO"}, "imported %s.mds with %d clip%s at %g frames a second"
                    % (os.path.basename(base), len(clip_names), "" if len(clip_names) == 1 else "s", rate))
