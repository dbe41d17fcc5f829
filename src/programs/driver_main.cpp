// Placeholder: the headless driver (being written).
int main() { return 0; }
