"""The Quarnel rules: what a game's WORKSPACE and BUILD files load.

    load("@quarnel_rules//:defs.bzl", "quarnel_tools", "quarnel_scenes")     # WORKSPACE
    load("@quarnel_rules//:defs.bzl", "quarnel_character")                   # BUILD
"""

load("//:character.bzl", _QuarnelCharacterInfo = "QuarnelCharacterInfo", _quarnel_character = "quarnel_character")
load("//:repositories.bzl", _quarnel_scenes = "quarnel_scenes", _quarnel_tools = "quarnel_tools")
load("//:toolset.bzl", _QuarnelToolsInfo = "QuarnelToolsInfo")

quarnel_character = _quarnel_character
quarnel_tools = _quarnel_tools
quarnel_scenes = _quarnel_scenes
QuarnelCharacterInfo = _QuarnelCharacterInfo
QuarnelToolsInfo = _QuarnelToolsInfo
