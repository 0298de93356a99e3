#include <cstdio>
int main() { std::puts("mapedit-cli"); return 0; }
