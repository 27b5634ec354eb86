// Compiles the tier's precompiled header once; its object is not linked.
