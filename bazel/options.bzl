"""Turns quarnel_character's attributes into the command's options, checking each value.

A value the command would refuse stops the analysis here, naming the target and the attribute,
before any action runs.
"""

def _is_digits(text):
    return text != "" and text.isdigit()

def is_decimal(text):
    """Whether text is a decimal number: 12, -0.5, .25, 1e-3."""
    mantissa, exponent = text, None
    for marker in ["e", "E"]:
        if marker in text:
            mantissa, exponent = text.split(marker, 1)
            break
    if mantissa[:1] in ["-", "+"]:
        mantissa = mantissa[1:]
    whole, dot, fraction = mantissa.partition(".")
    if not (_is_digits(whole) or _is_digits(fraction)):
        return False
    if (whole and not whole.isdigit()) or (fraction and not fraction.isdigit()):
        return False
    if exponent != None:
        if exponent[:1] in ["-", "+"]:
            exponent = exponent[1:]
        if not _is_digits(exponent):
            return False
    return True

def _is_above_zero(text):
    mantissa = text.lower().partition("e")[0]
    return not mantissa.startswith("-") and [d for d in mantissa.elems() if d in "123456789"] != []

def _refuse(ctx, message):
    fail("%s: %s" % (ctx.label, message))

def _number(ctx, attribute, value):
    if not is_decimal(value):
        _refuse(ctx, "%s needs a number, not \"%s\"" % (attribute, value))
    return value

def _rate_flags(ctx, attribute, flag):
    value = getattr(ctx.attr, attribute)
    if value == "":
        return []
    _number(ctx, attribute, value)
    if not _is_above_zero(value):
        _refuse(ctx, "%s must be above 0, not %s" % (attribute, value))
    return [flag, value]

def _frame_flags(ctx, attribute, flag):
    value = getattr(ctx.attr, attribute)
    return [flag, str(value)] if value > 0 else []

def export_options(ctx):
    """The options of the export that every clip shares: frame range and rates."""
    if ctx.attr.start > 0 and ctx.attr.end > 0 and ctx.attr.end < ctx.attr.start:
        _refuse(ctx, "end (%d) comes before start (%d)" % (ctx.attr.end, ctx.attr.start))
    return (_frame_flags(ctx, "start", "--start") + _frame_flags(ctx, "end", "--end") +
            _rate_flags(ctx, "frame_rate", "--frame-rate") +
            _rate_flags(ctx, "sample_rate", "--sample-rate"))

def conversion_words(ctx):
    """quarnel's words, the same for every clip: scale, offset, movement, root bone."""
    words = []
    if ctx.attr.scale != "":
        words += ["scale", _number(ctx, "scale", ctx.attr.scale)]
    if ctx.attr.offset:
        if len(ctx.attr.offset) != 3:
            _refuse(ctx, "offset needs three numbers x y z, not %s" % ctx.attr.offset)
        words += ["offset"] + [_number(ctx, "offset", value) for value in ctx.attr.offset]
    if ctx.attr.keep_movement and ctx.attr.remove_movement:
        _refuse(ctx, "keep_movement and remove_movement exclude each other")
    if ctx.attr.keep_movement:
        words.append("keepMovement")
    if ctx.attr.remove_movement:
        words.append("removeMovement")
    if ctx.attr.root_bone != "":
        words += ["root", ctx.attr.root_bone]
    return words

_FILE_SAFE = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.-"

def _file_safe(clip):
    return "".join([c if c in _FILE_SAFE else "_" for c in clip.elems()])

def clip_file_names(ctx):
    """Each clip's animation file, in order: NAME.mda without animations, else NAME_CLIP.mda."""
    name = ctx.label.name
    if not ctx.attr.animations:
        return [name + ".mda"]
    names = []
    for clip in ctx.attr.animations:
        if clip == "all":
            _refuse(ctx, "animations = [\"all\"] leaves the outputs unknown until the scene is " +
                         "read: name each clip (brantwick --list SCENE shows them)")
        file_name = "%s_%s.mda" % (name, _file_safe(clip))
        if file_name in names:
            _refuse(ctx, "two clips would both write %s" % file_name)
        names.append(file_name)
    return names
