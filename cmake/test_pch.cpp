// Only the owner of the test programs' precompiled header (cmake/test_pch.h).
int main() { return 0; }
