# The one place that turns a scene file into a game character on disk: NAME.mds, NAME.mdm and
# NAME_CLIP.mda for each clip, beside each other.
import os
import re
import shutil
import tempfile

from . import tools
from .tools import ToolError


class CharacterSettings:
    """What an export asks of the commands; each value is a command's word underneath."""

    def __init__(self, clips, scene_rate, sample_rate, scale=1.0, root_bone="", movement="AUTO"):
        self.clips = list(clips)
        self.scene_rate = scene_rate
        self.sample_rate = sample_rate
        self.scale = scale
        self.root_bone = root_bone
        self.movement = movement

    def quarnel_words(self):
        words = []
        if self.root_bone:
            words += ["root", self.root_bone]
        if self.scale != 1.0:
            words += ["scale", repr(float(self.scale))]
        if self.movement == "KEEP":
            words.append("keepMovement")
        elif self.movement == "REMOVE":
            words.append("removeMovement")
        return words


def clip_file_part(name, index):
    """A clip's name as it stands in NAME_CLIP.mda: letters, digits, '-' and '.' kept, anything
    else '_', as brantwick names the clips of --animation all."""
    part = re.sub(r"[^A-Za-z0-9.-]", "_", name)
    return part if part.strip("_") else str(index)


def clip_files(out_base, clips):
    parts, seen = [], {}
    for index, clip in enumerate(clips):
        part = clip_file_part(clip, index)
        if part in seen:
            seen[part] += 1
            part = "%s_%d" % (part, seen[part])
        else:
            seen[part] = 0
        parts.append(out_base + "_" + part + ".mda")
    return parts


# The notice brantwick gives when quarnel would find no root bone by name; the export names one
# (root NAME) whenever a bone travels, so then it says nothing true.
_NO_ROOT_NOTICE = 'no bone is named "origin" or "Bip01"'
# The glTF the add-on hands over keeps its key times in seconds, written at the scene's rate;
# brantwick's notice that it found the rate from the keys says nothing new unless the rate it
# found is another.
_RATE_FROM_KEYS = re.compile(r'the file gives no frame rate; animation "[^"]*" plays at ([0-9.]+) per second')
_PROGRESS = re.compile(r'^(clip (\d+) of (\d+) "[^"]*": )?Stage \d+/\d+ ?:')


def _classify(line, settings):
    """'progress', 'skip', 'closing' or 'notice' for a line the commands print."""
    if _PROGRESS.match(line):
        return "progress"
    if settings.root_bone and _NO_ROOT_NOTICE in line:
        return "skip"
    rate = _RATE_FROM_KEYS.search(line)
    if rate and abs(float(rate.group(1)) - settings.scene_rate) < 1e-3:
        return "skip"
    if line.startswith("wrote "):
        return "closing"
    return "notice"


def run_brantwick_and_quarnel(found, scene_path, out_base, settings, report, progress):
    """The two steps one clip at a time, in a scratch folder beside the output so that the files
    are renamed into place only once every clip converted: a failure leaves nothing new."""
    folder = os.path.dirname(out_base) or "."
    name = os.path.basename(out_base)
    targets = clip_files(out_base, settings.clips)
    written = []
    scratch = tempfile.mkdtemp(prefix="." + name + ".", dir=folder)
    try:
        for index, (clip, target) in enumerate(zip(settings.clips, targets)):
            progress(index, len(settings.clips))
            step = os.path.join(scratch, "clip%d" % index)
            lines = []

            def take(line):
                kind = _classify(line, settings)
                if kind == "notice":
                    # The scene file is the add-on's scratch copy: the user knows it as the scene.
                    lines.append(line.replace(scene_path + ": ", "").replace(step, name))

            # Values joined to their options and the files after "--": a clip or a path that
            # begins with "-" is never taken for an option.
            status = tools.run([found[tools.BRANTWICK], "--animation=" + clip,
                                "--sample-rate=" + repr(float(settings.sample_rate)),
                                "--", scene_path, step + ".skl"], take)
            if status != 0:
                raise ToolError("\n".join(lines) or "brantwick failed with status %d" % status)
            for line in lines:
                report("notice", line)
            lines.clear()
            status = tools.run([found[tools.QUARNEL], step] + settings.quarnel_words(), take)
            if status != 0:
                raise ToolError("\n".join(lines) or "quarnel failed with status %d" % status)
            for line in lines:
                report("notice", line)
            if index == 0:
                os.replace(step + ".mds", os.path.join(scratch, name + ".mds"))
                os.replace(step + ".mdm", os.path.join(scratch, name + ".mdm"))
            os.replace(step + ".mda", os.path.join(scratch, os.path.basename(target)))
        progress(len(settings.clips), len(settings.clips))
        for suffix in (".mds", ".mdm"):
            os.replace(os.path.join(scratch, name + suffix), out_base + suffix)
            written.append(out_base + suffix)
        for target in targets:
            os.replace(os.path.join(scratch, os.path.basename(target)), target)
            written.append(target)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return written


def export_character(tools_folder, scene_path, out_base, settings, report, progress):
    """Runs the commands on scene_path. report(kind, text) gets every notice the commands print
    ('notice'), and the closing line; progress(done, total) counts clips. Returns the files
    written; raises ToolError with the commands' own messages when one fails."""
    found = tools.require_commands([tools.BRANTWICK, tools.QUARNEL], tools_folder)
    written = run_brantwick_and_quarnel(found, scene_path, out_base, settings, report, progress)
    report("closing", "wrote " + ", ".join(os.path.basename(p) for p in written))
    return written
