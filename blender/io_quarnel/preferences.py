# The add-on's preferences: where the project's commands are, when they are neither on PATH
# nor beside the add-on in an installed tree.
import bpy


class QuarnelPreferences(bpy.types.AddonPreferences):
    bl_idname = __package__

    tools_folder: bpy.props.StringProperty(
        name="Tools folder",
        description="Folder holding quarnel-character (or brantwick and quarnel) and quarnel-gltf; "
                    "looked in first. Empty: beside the add-on in an installed tree, then PATH",
        subtype="DIR_PATH",
        default="",
    )

    def draw(self, context):
        self.layout.prop(self, "tools_folder")


def tools_folder(context):
    addon = context.preferences.addons.get(__package__)
    if addon is None or addon.preferences is None:
        return ""
    return bpy.path.abspath(addon.preferences.tools_folder)
