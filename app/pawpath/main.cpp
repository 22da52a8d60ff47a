#include <cstdio>

int main() {
    std::puts("pawpath 0.1.0");
    return 0;
}
