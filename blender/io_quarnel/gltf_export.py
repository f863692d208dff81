# The temporary glTF an export starts from, written by Blender's own glTF exporter with the
# settings that keep a skinned character whole. Its defaults do not: they keep four
# influences a vertex, cut every action to the playback range and write shape keys as morph
# targets. The names are those of the exporter in Blender 3.4; later releases renamed or added
# some, handled where they differ.
import bpy


def lossless_settings(operator_properties):
    settings = dict(
        export_format="GLB",
        use_selection=True,
        export_apply=True,             # other modifiers as Blender shows them (the armature's is left to the skin)
        export_skins=True,
        export_all_influences=True,    # every weight, not the strongest four
        export_def_bones=False,        # every bone, tag_ bones that deform nothing included
        export_animations=True,
        export_frame_range=False,      # each action over its own range, not the playback range
        export_force_sampling=True,    # a key at every frame, constraints and drivers baked
        export_frame_step=1,
        export_nla_strips=True,        # one animation per action (off merges them all into one)
        export_anim_single_armature=True,  # every action of the one armature, not only the active
        export_optimize_animation_size=False,
        export_reset_pose_bones=True,
        export_morph=False,            # the game's mesh has no shape keys
        export_materials="PLACEHOLDER",  # one surface a material slot, no images written
        export_image_format="NONE",
        export_cameras=False,
        export_lights=False,
        export_extras=False,
        export_yup=True,
    )
    known = {p.identifier for p in operator_properties}
    # Later releases start each action at time 0 only when asked (export_anim_slide_to_zero);
    # the export counts frames from an action's first key either way.
    return {k: v for k, v in settings.items() if k in known}


class _SelectionKept:
    """Selects exactly the given objects for the exporter's use_selection, and puts the user's
    selection and active object back afterwards."""

    def __init__(self, context, objects):
        self.context = context
        self.objects = objects

    def __enter__(self):
        layer = self.context.view_layer
        self.selected = [o for o in layer.objects if o.select_get()]
        self.active = layer.objects.active
        for o in self.selected:
            o.select_set(False)
        for o in self.objects:
            o.select_set(True)
        return self

    def __exit__(self, *exc):
        layer = self.context.view_layer
        for o in self.objects:
            o.select_set(False)
        for o in self.selected:
            o.select_set(True)
        layer.objects.active = self.active
        return False


class _BasisShapesShown:
    """Shows each mesh in its basis shape while exporting: with modifiers applied the exporter
    takes the mesh as shown, which holds the shape keys' mix at the current frame."""

    def __init__(self, meshes):
        self.meshes = [m for m in meshes if m.data.shape_keys is not None]

    def __enter__(self):
        self.saved = [(m, m.show_only_shape_key, m.active_shape_key_index) for m in self.meshes]
        for m in self.meshes:
            m.active_shape_key_index = 0
            m.show_only_shape_key = True
        return self

    def __exit__(self, *exc):
        for m, only, index in self.saved:
            m.show_only_shape_key = only
            m.active_shape_key_index = index
        return False


class _NlaStripsMuted:
    """Mutes the armature's NLA strips while exporting: the exporter names the animation of a
    strip's action after its track and merges a track's actions into one, where every action
    should be a clip of its own name. The armature's actions still all go out, each under its
    name, as the only armature's actions."""

    def __init__(self, armature):
        data = armature.animation_data
        self.strips = [s for t in data.nla_tracks for s in t.strips] if data else []

    def __enter__(self):
        self.saved = [(s, s.mute) for s in self.strips]
        for s in self.strips:
            s.mute = True
        return self

    def __exit__(self, *exc):
        for s, mute in self.saved:
            s.mute = mute
        return False


def write_gltf(context, path, armature, meshes, props):
    exporter = bpy.ops.export_scene.gltf
    settings = lossless_settings(exporter.get_rna_type().properties)
    objects = [armature] + list(meshes) + list(props)
    if context.mode != "OBJECT":
        bpy.ops.object.mode_set(mode="OBJECT")
    with _SelectionKept(context, objects), _BasisShapesShown(list(meshes) + list(props)), \
            _NlaStripsMuted(armature):
        result = exporter(filepath=path, **settings)
    if "FINISHED" not in result:
        raise RuntimeError("Blender's glTF exporter did not finish")
