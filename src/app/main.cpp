#include <iostream>

int main() {
    std::cout << "boxfall\n";
    return 0;
}
