// The one source of the target that builds the test executables' shared
// precompiled header; it defines nothing.
