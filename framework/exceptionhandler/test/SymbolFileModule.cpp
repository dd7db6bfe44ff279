// A loadable module shipped without its debugging information, which lies in a
// separate symbol file instead.

extern "C" __attribute__((visibility("default"))) int scaleInStrippedModule(int value)
{
    return value * 2 + 1;
}
