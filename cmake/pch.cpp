// The target that makes the shared precompiled header needs a source of its
// own; the header is all it is for.
