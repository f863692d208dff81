# Blender 3.4's glTF importer (as Debian ships it) still calls numpy.bool, an alias of the
# plain bool that numpy 1.24 removed; every .glb import then fails with "module 'numpy' has no
# attribute 'bool'". Putting the alias back is what the importer meant. It is done only when
# the alias is missing, so a Blender whose numpy still has it, or whose importer no longer uses
# it, sees no change.
def restore_numpy_bool():
    import numpy
    # vars(): asking hasattr would make numpy 1.24 warn about the very name it lacks.
    if "bool" not in vars(numpy):
        numpy.bool = bool
