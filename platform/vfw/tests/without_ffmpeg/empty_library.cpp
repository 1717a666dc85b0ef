/*
 * A library of FFmpeg's soname with none of its functions: first on a program's library path,
 * it stands for an FFmpeg that is missing or unusable.
 */
