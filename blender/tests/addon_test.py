# The add-on's tests, run in headless Blender by CTest (blender/CMakeLists.txt), one case a run:
#   blender -b --factory-startup --python-exit-code 1 --python addon_test.py -- --addon DIR
#           --scratch DIR --place PLACE_CHARACTER --command CMD... --case CASE
import os
import sys

# The add-on and these helpers are imported from the source tree: leave no bytecode there.
sys.dont_write_bytecode = True
import unittest

import bpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import addon_harness as harness  # noqa: E402

ARGS = harness.parse_arguments()
TOOLS = harness.tools_folder(ARGS)

# Against Blender's own mesh the game is off by what the converter's pruning of weight shares
# below 0.02 costs: 0.12% of the diagonal on this character's wave, whose thin arm has
# many light automatic weights. Against the same mesh with those shares pruned in Blender the
# game is exact but for float rounding.
EXPORT_TOLERANCE = 2e-3
PRUNED_TOLERANCE = 1e-5
# The way back carries the game's placement exactly but for float rounding.
IMPORT_TOLERANCE = 1e-5


def fresh_scene():
    return harness.fresh_scene(ARGS.addon, TOOLS)


def last_report():
    from io_quarnel import export_operator
    return list(export_operator.LAST_REPORT)


def export(out_base, **options):
    return bpy.ops.export_scene.quarnel_character(filepath=out_base + ".mds", **options)


def written(folder):
    return sorted(name for name in os.listdir(folder) if not name.startswith("."))


class ExportAccuracy(unittest.TestCase):
    def test_game_places_every_vertex_where_blender_shows_it_at_every_sample(self):
        # Blender's default rate and the host's own, where glTF clips are paced differently.
        for fps in (24, 30):
            with self.subTest(fps=fps):
                self.export_and_compare(fps)

    def export_and_compare(self, fps):
        folder = harness.fresh_folder(os.path.join(ARGS.scratch, "out"))
        harness.fresh_scene(ARGS.addon, TOOLS, fps=fps)
        armature, meshes = harness.build_kit()
        out_base = os.path.join(folder, "hero")
        self.assertEqual(export(out_base, movement="KEEP"), {"FINISHED"})
        self.assertEqual(written(folder), ["hero.mdm", "hero.mds", "hero_walk.mda", "hero_wave.mda"])

        placement = harness.read_placement(ARGS.place, out_base)
        self.assertEqual(sorted(placement), ["walk", "wave"])
        for clip, frames in placement.items():
            first, last = (int(f) for f in bpy.data.actions[clip].frame_range)
            self.assertEqual(len(frames), last - first + 1, clip)
        self.expect_placement(armature, meshes, placement, EXPORT_TOLERANCE, "Blender's mesh")
        harness.prune_light_weights(meshes[0], armature)
        self.expect_placement(armature, meshes, placement, PRUNED_TOLERANCE, "its light weights pruned")

    def expect_placement(self, armature, meshes, placement, tolerance, what):
        scene = bpy.context.scene
        worst_of = {}
        for clip, frames in placement.items():
            action = bpy.data.actions[clip]
            first = int(action.frame_range[0])
            armature.animation_data.action = action
            worst = 0.0
            for sample, game in enumerate(frames):
                scene.frame_set(first + sample)
                shown = harness.evaluated_points(meshes)
                worst = max(worst, harness.nearest_both_ways(game, shown) / harness.diagonal(shown))
            print("%s at %d a second: largest distance from %s %.3g of the diagonal"
                  % (clip, scene.render.fps, what, worst))
            worst_of[clip] = worst
        for clip, worst in worst_of.items():
            self.assertLess(worst, tolerance, "%s against %s" % (clip, what))


    def test_scale_multiplies_every_position(self):
        folder = harness.fresh_folder(os.path.join(ARGS.scratch, "out"))
        fresh_scene()
        harness.build_kit()
        self.assertEqual(export(os.path.join(folder, "plain"), clips=[{"name": "wave", "use": True}]), {"FINISHED"})
        self.assertEqual(export(os.path.join(folder, "double"), clips=[{"name": "wave", "use": True}], scale=2.0),
                         {"FINISHED"})
        self.assertEqual(written(folder), ["double.mdm", "double.mds", "double_wave.mda",
                                           "plain.mdm", "plain.mds", "plain_wave.mda"])
        plain = harness.read_placement(ARGS.place, os.path.join(folder, "plain"))["wave"]
        double = harness.read_placement(ARGS.place, os.path.join(folder, "double"))["wave"]
        self.assertEqual(len(plain), len(double))
        for one, two in zip(plain, double):
            scaled = [tuple(2.0 * c for c in p) for p in one]
            self.assertLess(harness.nearest_both_ways(scaled, two), 1e-5 * harness.diagonal(scaled))

    def test_export_leaves_the_scene_as_it_was(self):
        folder = harness.fresh_folder(os.path.join(ARGS.scratch, "out"))
        fresh_scene()
        armature, (body, sword) = harness.build_kit(shape_keys=True)
        # A track of the user's own name: the exporter would name wave's animation after it.
        track = armature.animation_data.nla_tracks.new()
        track.name = "gestures"
        strip = track.strips.new("wave", 5, bpy.data.actions["wave"])
        bpy.ops.object.select_all(action="DESELECT")
        sword.select_set(True)
        bpy.context.view_layer.objects.active = armature
        self.assertEqual(export(os.path.join(folder, "hero")), {"FINISHED"})
        self.assertEqual(written(folder), ["hero.mdm", "hero.mds", "hero_walk.mda", "hero_wave.mda"])
        self.assertEqual([o.name for o in bpy.context.scene.objects if o.select_get()], ["Sword"])
        self.assertEqual(bpy.context.view_layer.objects.active, armature)
        self.assertEqual(armature.animation_data.action.name, "walk")
        self.assertFalse(strip.mute)
        self.assertFalse(body.show_only_shape_key)

    def test_another_armatures_action_is_no_clip(self):
        folder = harness.fresh_folder(os.path.join(ARGS.scratch, "out"))
        fresh_scene()
        armature, _ = harness.build_kit()
        other = harness.build_armature("Other", [("tail", None, (2, 0, 0), (2, 0, 1), True)])
        harness.key_action(other, "wag", 1, 10, lambda bones, t: setattr(bones["tail"], "rotation_euler", (t, 0, 0)))
        bpy.context.view_layer.objects.active = armature
        self.assertEqual(export(os.path.join(folder, "hero")), {"FINISHED"})
        self.assertEqual(written(folder), ["hero.mdm", "hero.mds", "hero_walk.mda", "hero_wave.mda"])

    def test_root_bone_is_the_topmost_bone_that_travels(self):
        fresh_scene()
        armature, _ = harness.build_kit()
        from io_quarnel import scene_gather
        walk, wave = bpy.data.actions["walk"], bpy.data.actions["wave"]
        # The walk moves hips (below the still root) and turns spine and arm_L; the wave only turns.
        self.assertEqual(scene_gather.default_root_bone(armature, [walk, wave]), "hips")
        self.assertEqual(scene_gather.default_root_bone(armature, [wave]), "")


class ImportBack(unittest.TestCase):
    def test_imported_character_plays_the_game_placement_at_every_key(self):
        folder = harness.fresh_folder(os.path.join(ARGS.scratch, "out"))
        fresh_scene()
        harness.build_kit()
        out_base = os.path.join(folder, "hero")
        self.assertEqual(export(out_base), {"FINISHED"})
        placement = harness.read_placement(ARGS.place, out_base)

        scene = harness.fresh_scene(ARGS.addon, TOOLS, fps=30)
        self.assertEqual(bpy.ops.import_scene.quarnel_character(filepath=out_base + ".mds", frame_rate=24),
                         {"FINISHED"})
        self.assertEqual((scene.render.fps, scene.render.fps_base), (24, 1.0))
        self.assertEqual(sorted(a.name for a in bpy.data.actions), ["walk", "wave"])
        armature = next(o for o in scene.objects if o.type == "ARMATURE")
        meshes = [o for o in scene.objects if o.type == "MESH"]
        for clip, frames in placement.items():
            armature.animation_data.action = bpy.data.actions[clip]
            worst = 0.0
            for key, game in enumerate(frames):
                scene.frame_set(key)
                shown = harness.evaluated_points(meshes)
                worst = max(worst, harness.nearest_both_ways(shown, game) / harness.diagonal(game))
            print("%s: largest distance from the game's placement %.3g of the diagonal" % (clip, worst))
            self.assertLess(worst, IMPORT_TOLERANCE, clip)


class Warnings(unittest.TestCase):
    def exported_warnings(self, **kit):
        folder = harness.fresh_folder(os.path.join(ARGS.scratch, "out"))
        fresh_scene()
        harness.build_kit(**kit)
        self.assertEqual(export(os.path.join(folder, "hero")), {"FINISHED"})
        return [text for kind, text in last_report() if kind == "WARNING"]

    def test_shape_keys_are_reported(self):
        warnings = self.exported_warnings(shape_keys=True)
        self.assertTrue(any("Body" in w and "shape keys" in w for w in warnings), warnings)

    def test_keyed_bone_scale_is_reported(self):
        warnings = self.exported_warnings(keyed_scale=True)
        # brantwick's notice, passed through.
        self.assertTrue(any("brantwick" in w and "spine" in w and "change scale" in w for w in warnings), warnings)


class Errors(unittest.TestCase):
    def expect_refusal(self, build, message, out_base=None, tools=TOOLS):
        folder = harness.fresh_folder(os.path.join(ARGS.scratch, "out"))
        harness.fresh_scene(ARGS.addon, tools)
        build()
        with self.assertRaises(RuntimeError) as refusal:
            export(out_base or os.path.join(folder, "hero"))
        self.assertIn(message, str(refusal.exception))
        self.assertEqual(written(folder), [])
        self.assertEqual([k for k, _ in last_report()], ["ERROR"])

    def test_no_armature(self):
        self.expect_refusal(lambda: harness.tube("Body", (0, 0, 0), (0, 0, 1), 0.2), "no armature")

    def test_armature_that_deforms_no_mesh(self):
        def build():
            harness.build_armature("Rig", harness.KIT_BONES)
            harness.tube("Body", (0, 0, 1), (0, 0, 2), 0.2)
        self.expect_refusal(build, 'armature "Rig" deforms no mesh')

    def test_deformed_mesh_without_weights(self):
        def build():
            armature = harness.build_armature("Rig", harness.KIT_BONES)
            body = harness.tube("Body", (0, 0, 1), (0, 0, 2), 0.2)
            body.modifiers.new("Armature", "ARMATURE").object = armature
        self.expect_refusal(build, 'mesh "Body" has no weights on the bones of "Rig"')

    def test_commands_not_found(self):
        empty = harness.fresh_folder(os.path.join(ARGS.scratch, "no-tools"))
        path = os.environ.get("PATH", "")
        os.environ["PATH"] = empty
        try:
            self.expect_refusal(harness.build_kit, "quarnel-character not found", tools=empty)
        finally:
            os.environ["PATH"] = path

    def test_command_that_fails(self):
        # A quarnel-character that fails as the real one does, after its own message.
        failing = harness.fresh_folder(os.path.join(ARGS.scratch, "failing-tools"))
        command = os.path.join(failing, "quarnel-character")
        with open(command, "w") as script:
            script.write('#!/bin/sh\necho "quarnel-character: hero: nothing written: brantwick ended with status 1" >&2\n'
                         'exit 1\n')
        os.chmod(command, 0o755)
        self.expect_refusal(harness.build_kit, "hero: nothing written: brantwick ended with status 1",
                            tools=failing)

    def test_folder_that_cannot_be_written(self):
        blocker = os.path.join(ARGS.scratch, "a-file")
        open(blocker, "w").close()
        self.expect_refusal(harness.build_kit, "cannot be written", out_base=os.path.join(blocker, "hero"))


class Installed(unittest.TestCase):
    """The add-on as installed (--addon PREFIX/share/blender/scripts/addons) finds the commands
    in PREFIX/bin with no tools folder set and none on PATH."""

    def test_installed_add_on_finds_the_installed_commands(self):
        folder = harness.fresh_folder(os.path.join(ARGS.scratch, "out"))
        empty = harness.fresh_folder(os.path.join(ARGS.scratch, "no-tools"))
        os.environ["PATH"] = empty
        harness.fresh_scene(ARGS.addon, "")
        import io_quarnel
        self.assertTrue(io_quarnel.__file__.startswith(ARGS.addon), io_quarnel.__file__)
        harness.build_kit()
        self.assertEqual(export(os.path.join(folder, "hero")), {"FINISHED"})
        self.assertEqual(written(folder), ["hero.mdm", "hero.mds", "hero_walk.mda", "hero_wave.mda"])


class ZipInstall(unittest.TestCase):
    """The build's zip, installed by Blender's own Preferences > Add-ons > Install into the user
    scripts folder the test gives Blender (BLENDER_USER_SCRIPTS)."""

    def test_zip_installs_and_exports(self):
        import addon_utils
        scripts = os.environ["BLENDER_USER_SCRIPTS"]
        harness.fresh_folder(scripts)
        bpy.ops.wm.read_factory_settings(use_empty=True)
        self.assertEqual(bpy.ops.preferences.addon_install(filepath=ARGS.zip), {"FINISHED"})
        addon_utils.enable("io_quarnel", default_set=True, handle_error=None)
        import io_quarnel
        self.assertTrue(io_quarnel.__file__.startswith(os.path.join(scripts, "addons", "io_quarnel")),
                        io_quarnel.__file__)
        # Its entries in File > Export and File > Import.
        for menu in (bpy.types.TOPBAR_MT_file_export, bpy.types.TOPBAR_MT_file_import):
            entries = [f.__module__ for f in menu._dyn_ui_initialize()]
            self.assertIn("io_quarnel", entries, menu.__name__)
        bpy.context.preferences.addons["io_quarnel"].preferences.tools_folder = TOOLS
        bpy.context.scene.render.fps = 24
        harness.build_kit()
        folder = harness.fresh_folder(os.path.join(ARGS.scratch, "out"))
        self.assertEqual(export(os.path.join(folder, "hero")), {"FINISHED"})
        self.assertEqual(written(folder), ["hero.mdm", "hero.mds", "hero_walk.mda", "hero_wave.mda"])


CASES = {"export_accuracy": ExportAccuracy, "import_back": ImportBack, "warnings": Warnings,
         "errors": Errors, "installed": Installed, "zip": ZipInstall}

suite = unittest.defaultTestLoader.loadTestsFromTestCase(CASES[ARGS.case])
result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
if not result.wasSuccessful():
    raise SystemExit(1)
