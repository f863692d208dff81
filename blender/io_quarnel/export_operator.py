# File > Export > Game character (.mds/.mdm/.mda).
import os
import tempfile

import bpy
from bpy_extras.io_utils import ExportHelper

from . import preferences, scene_gather
from .character_command import CharacterSettings, export_character
from .gltf_export import write_gltf
from . import tools
from .tools import ToolError

# What the last export reported, kind and text, in order ("INFO", "WARNING" or "ERROR"): a
# script that drives the operator headless reads it here as well as on the console.
LAST_REPORT = []

_GAME_SUFFIXES = (".mds", ".mdm", ".mda")


class QuarnelClip(bpy.types.PropertyGroup):
    """One action of the armature and whether it becomes a clip."""
    name: bpy.props.StringProperty(name="Action")
    use: bpy.props.BoolProperty(name="Export", default=True)


def out_base_of(filepath):
    base, suffix = os.path.splitext(bpy.path.abspath(filepath))
    return base if suffix.lower() in _GAME_SUFFIXES else base + suffix


def check_folder(folder):
    """Refuses a folder the files cannot be written in, before anything is exported."""
    if not os.path.isdir(folder):
        why = "it is not a folder" if os.path.exists(folder) else "there is no such folder"
        raise ToolError("%s: the folder cannot be written: %s" % (folder, why))
    try:
        probe = tempfile.NamedTemporaryFile(dir=folder, prefix=".io_quarnel.")
    except OSError as error:
        raise ToolError("%s: the folder cannot be written: %s" % (folder, error.strerror))
    probe.close()


class EXPORT_SCENE_OT_quarnel_character(bpy.types.Operator, ExportHelper):
    """Export the armature, the meshes it deforms and the meshes on its bones, every action a clip"""
    bl_idname = "export_scene.quarnel_character"
    bl_label = "Export Game Character"
    bl_options = {"PRESET"}

    filename_ext = ".mds"
    filter_glob: bpy.props.StringProperty(default="*.mds", options={"HIDDEN"})

    clips: bpy.props.CollectionProperty(
        type=QuarnelClip, name="Actions",
        description="The actions to export, each a clip; empty: every action that animates the armature")
    sample_rate: bpy.props.FloatProperty(
        name="Sample rate", min=0.0, max=1000.0, default=0.0,
        description="Game frames a second (sample-rate); 0: the scene's frame rate, one game frame a Blender frame")
    scale: bpy.props.FloatProperty(
        name="Scale", min=1e-6, max=1e6, default=1.0, precision=4,
        description="Multiply every position by this (quarnel's scale)")
    root_bone: bpy.props.StringProperty(
        name="Root bone", default="",
        description="The bone whose travel the game takes apart (quarnel's root); empty: the topmost bone that travels")
    movement: bpy.props.EnumProperty(
        name="Movement",
        items=(("AUTO", "Automatic", "Take the root's travel out of the poses when it goes 4 units or more"),
               ("KEEP", "Keep", "Keep the root's travel in the poses (keepMovement)"),
               ("REMOVE", "Remove", "Always take the root's travel out of the poses (removeMovement)")),
        default="AUTO")

    def invoke(self, context, event):
        self.sample_rate = scene_rate(context.scene)
        self.clips.clear()
        try:
            armature = scene_gather.find_armature(context)
        except ToolError:
            armature = None  # execute() says why
        for action in scene_gather.armature_actions(bpy.data, armature) if armature else []:
            self.clips.add().name = action.name
        return ExportHelper.invoke(self, context, event)

    def draw(self, context):
        layout = self.layout
        layout.prop(self, "sample_rate")
        layout.prop(self, "scale")
        try:
            armature = scene_gather.find_armature(context)
            layout.prop_search(self, "root_bone", armature.data, "bones")
        except ToolError:
            layout.prop(self, "root_bone")
        layout.prop(self, "movement")
        layout.label(text="Actions:")
        column = layout.column(align=True)
        for clip in self.clips:
            column.prop(clip, "use", text=clip.name)

    def execute(self, context):
        LAST_REPORT.clear()
        wm = context.window_manager
        try:
            self.export(context, wm)
        except ToolError as error:
            for line in str(error).splitlines():
                self.say("ERROR", line)
            return {"CANCELLED"}
        return {"FINISHED"}

    def say(self, kind, text):
        LAST_REPORT.append((kind, text))
        self.report({kind}, text)

    def chosen_actions(self, armature):
        actions = scene_gather.armature_actions(bpy.data, armature)
        if not len(self.clips):
            return actions
        by_name = {a.name: a for a in actions}
        unknown = [c.name for c in self.clips if c.name not in by_name]
        if unknown:
            raise ToolError('no action "%s" animates "%s"' % (unknown[0], armature.name))
        return [by_name[c.name] for c in self.clips if c.use]

    def root_of(self, armature, actions):
        if not self.root_bone:
            return scene_gather.default_root_bone(armature, actions)
        if self.root_bone not in armature.data.bones:
            raise ToolError('no bone "%s" in "%s"' % (self.root_bone, armature.name))
        return self.root_bone

    def export(self, context, wm):
        armature, meshes, props = scene_gather.gather_objects(context)
        actions = self.chosen_actions(armature)
        out_base = out_base_of(self.filepath)
        check_folder(os.path.dirname(out_base) or ".")
        tools_folder = preferences.tools_folder(context)
        tools.require_commands([tools.CHARACTER], tools_folder)
        settings = CharacterSettings(
            clips=[a.name for a in actions], scene_rate=scene_rate(context.scene),
            sample_rate=self.sample_rate or scene_rate(context.scene),
            scale=self.scale, root_bone=self.root_of(armature, actions), movement=self.movement)
        # brantwick cannot see shape keys in a glTF written without them: the add-on says so.
        for notice in scene_gather.shape_key_notices(meshes + props):
            self.say("WARNING", notice)

        def report(kind, text):
            self.say("INFO" if kind == "closing" else "WARNING", text)

        def progress(done, total):
            wm.progress_update(done)

        wm.progress_begin(0, max(1, len(actions)))
        try:
            with tempfile.TemporaryDirectory(prefix="io_quarnel.") as scratch:
                scene_path = os.path.join(scratch, "scene.glb")
                write_gltf(context, scene_path, armature, meshes, props)
                export_character(tools_folder, scene_path, out_base, settings, report, progress)
        finally:
            wm.progress_end()


def scene_rate(scene):
    return scene.render.fps / scene.render.fps_base
