# Finding the project's commands and running them with their output passed on line by line.
import os
import shutil
import subprocess

# The commands the add-on runs: quarnel-character does a whole export (it runs brantwick and
# quarnel, found beside it), quarnel-gltf the import.
CHARACTER = "quarnel-character"
GLTF = "quarnel-gltf"


class ToolError(Exception):
    """A failure to show the user as it stands."""


def installed_tree_bin():
    """PREFIX/bin when the add-on sits in PREFIX/share/blender/scripts/addons/io_quarnel, as
    the project's install puts it (the Debian package: /usr/share/... and /usr/bin)."""
    here = os.path.dirname(os.path.abspath(__file__))
    parts = here.split(os.sep)
    if parts[-5:] != ["share", "blender", "scripts", "addons", "io_quarnel"]:
        return None
    return os.sep.join(parts[:-5] + ["bin"])


def search_folders(preferred_folder):
    """Where commands are looked for, in order; PATH comes last (None stands for it)."""
    folders = []
    if preferred_folder:
        folders.append(preferred_folder)
    beside = installed_tree_bin()
    if beside:
        folders.append(beside)
    folders.append(None)
    return folders


def describe_search(preferred_folder):
    places = []
    for folder in search_folders(preferred_folder):
        places.append("PATH" if folder is None else folder)
    return ", ".join(places)


def find_command(name, preferred_folder):
    for folder in search_folders(preferred_folder):
        if folder is None:
            found = shutil.which(name)
        else:
            candidate = os.path.join(folder, name)
            found = candidate if os.path.isfile(candidate) and os.access(candidate, os.X_OK) else None
        if found:
            return found
    return None


def require_commands(names, preferred_folder):
    """The path of every command named, or a ToolError naming the missing ones and where they
    were looked for."""
    found = {name: find_command(name, preferred_folder) for name in names}
    missing = [name for name, path in found.items() if path is None]
    if missing:
        raise ToolError("%s not found (looked in %s); set the tools folder in the add-on's preferences"
                        % (" and ".join(missing), describe_search(preferred_folder)))
    return found


def run(arguments, on_line):
    """Runs a command (no shell: every argument reaches it as it stands), hands each line it
    prints on either stream to on_line in the order printed, and returns its exit status."""
    try:
        process = subprocess.Popen(arguments, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, text=True, errors="replace", bufsize=1)
    except OSError as error:
        raise ToolError("%s could not be started: %s" % (arguments[0], error.strerror))
    with process:
        for line in process.stdout:
            line = line.rstrip("\r\n")
            # A terminal-style progress line rewritten in place arrives as one line with
            # carriage returns: its last state is what counts.
            line = line.rsplit("\r", 1)[-1]
            if line:
                on_line(line)
    return process.returncode
