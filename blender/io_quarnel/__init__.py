# io_quarnel: File > Export and File > Import of a game character (.mds, .mdm, .mda) in
# Blender, through the project's own commands (quarnel-character, quarnel-gltf).
bl_info = {
    "name": "Game character (.mds/.mdm/.mda)",
    "author": "Quarnel and Brantwick developers",
    "version": (1, 0, 0),
    "blender": (3, 4, 0),
    "location": "File > Export > Game character, File > Import > Game character",
    "description": "Export an armature, its meshes and its actions as a game character, and import one",
    "category": "Import-Export",
}

if "bpy" in locals():
    # Blender's "Reload Scripts" runs this file again: reload the parts too.
    import importlib
    for _module in (preferences, tools, scene_gather, gltf_export, character_command, export_operator,
                    import_operator, numpy_compat):
        importlib.reload(_module)

import bpy

from . import (preferences, tools, scene_gather, gltf_export, character_command, export_operator,
               import_operator, numpy_compat)

_classes = (
    preferences.QuarnelPreferences,
    export_operator.QuarnelClip,
    export_operator.EXPORT_SCENE_OT_quarnel_character,
    import_operator.IMPORT_SCENE_OT_quarnel_character,
)


def _export_menu(self, context):
    self.layout.operator(export_operator.EXPORT_SCENE_OT_quarnel_character.bl_idname,
                         text="Game character (.mds/.mdm/.mda)")


def _import_menu(self, context):
    self.layout.operator(import_operator.IMPORT_SCENE_OT_quarnel_character.bl_idname,
                         text="Game character (.mds)")


def register():
    for cls in _classes:
        bpy.utils.register_class(cls)
    bpy.types.TOPBAR_MT_file_export.append(_export_menu)
    bpy.types.TOPBAR_MT_file_import.append(_import_menu)


def unregister():
    bpy.types.TOPBAR_MT_file_import.remove(_import_menu)
    bpy.types.TOPBAR_MT_file_export.remove(_export_menu)
    for cls in reversed(_classes):
        bpy.utils.unregister_class(cls)
