// Placeholder: the windowed program (being written).
int main() { return 0; }
