# The one place that turns a scene file into a game character on disk: NAME.mds, NAME.mdm and
# NAME_CLIP.mda for each clip, beside each other.
import os
import re

from . import tools
from .tools import ToolError


def decimal(value):
    """A number as the commands read one: plain digits, never an exponent (1e-06)."""
    text = ("%.9f" % float(value)).rstrip("0").rstrip(".")
    return text if text not in ("", "-0") else "0"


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
            words += ["scale", decimal(self.scale)]
        if self.movement == "KEEP":
            words.append("keepMovement")
        elif self.movement == "REMOVE":
            words.append("removeMovement")
        return words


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


_CLIP_PREFIX = re.compile(r'^clip "((?:[^"\\]|\\.)*)": ')


def quarnel_character_arguments(command, scene_path, out_base, settings):
    arguments = [command]
    # Values joined to their options: a clip whose name begins with "-" is never an option.
    arguments += ["--animation=" + clip for clip in settings.clips]
    # Whole paths: a relative one beginning with "-" would be read as an option.
    arguments += ["--sample-rate=" + decimal(settings.sample_rate), os.path.abspath(scene_path),
                  os.path.abspath(out_base)]
    words = settings.quarnel_words()
    return arguments + (["--"] + words if words else [])


def export_character(tools_folder, scene_path, out_base, settings, report, progress):
    """Runs quarnel-character on scene_path, which writes out_base.mds, out_base.mdm and a
    out_base_CLIP.mda for each clip as one set, or nothing. report(kind, text) gets every
    notice the commands print ('notice') and the closing line ('closing'); progress(done,
    total) counts the clips as quarnel-character names them in its output. Raises ToolError with the commands' own
    messages when the export fails."""
    command = tools.require_commands([tools.CHARACTER], tools_folder)[tools.CHARACTER]
    started = []
    said = []

    def take(line):
        clip = _CLIP_PREFIX.match(line)
        if clip and clip.group(1) not in started:
            started.append(clip.group(1))
            progress(len(started) - 1, len(settings.clips))
        kind = _classify(line, settings)
        if kind in ("notice", "closing"):
            # The scene file is the add-on's scratch copy: the user knows it as the scene.
            said.append((kind, line.replace(scene_path + ": ", "").replace(scene_path, "the scene")))

    status = tools.run(quarnel_character_arguments(command, scene_path, out_base, settings), take)
    if status != 0:
        raise ToolError("\n".join(text for _, text in said) or
                        "%s failed with status %d" % (tools.CHARACTER, status))
    progress(len(settings.clips), len(settings.clips))
    for kind, text in said:
        report(kind, text)
