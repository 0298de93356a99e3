// mapedit-demo-assets DIR: writes the demo image libraries into DIR.
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    return 1;
}
