"""The Quarnel commands as one target that the character rule's actions take as their tools.

The repository rule quarnel_tools writes a quarnel_toolset target into the tools' repository:
each command a file of it, and every file the commands find beside themselves (the plug-in
builds in lib/brantwick, the viewer page in share/quarnel) in `files`, so that an action
declares all of them as inputs and a remote executor receives exactly them.
"""

QuarnelToolsInfo = provider(
    doc = "The Quarnel commands of one installed tree, and every file they run with.",
    fields = {
        "commands": "dict: command name (quarnel-character, brantwick, quarnel, quarnel-gltf, " +
                    "quarnel-view, quarnel-info) to its File; a command the tree lacks is absent",
        "files": "depset of every file of the tree the commands need, the commands among them",
        "origin": "where the tree was copied from, for messages",
    },
)

def _quarnel_toolset_impl(ctx):
    commands = {}
    for command in ctx.files.commands:
        commands[command.basename] = command
    return [QuarnelToolsInfo(
        commands = commands,
        files = depset(ctx.files.commands + ctx.files.files),
        origin = ctx.attr.origin,
    )]

quarnel_toolset = rule(
    implementation = _quarnel_toolset_impl,
    doc = "The Quarnel commands of an installed tree (written by quarnel_tools).",
    attrs = {
        "commands": attr.label_list(allow_files = True, doc = "the tree's bin/ commands"),
        "files": attr.label_list(allow_files = True, doc = "what the commands find beside themselves"),
        "origin": attr.string(doc = "the tree's name in messages"),
    },
    provides = [QuarnelToolsInfo],
)

def quarnel_command(ctx, name):
    """The File of command `name` in the rule's toolset; stops the analysis when it is missing."""
    tools = ctx.attr.tools[QuarnelToolsInfo]
    if name not in tools.commands:
        fail("%s needs %s, which the Quarnel tree %s does not have: install a Quarnel built with it" %
             (ctx.label, name, tools.origin))
    return tools.commands[name]
