// Entry point; the loop and the scenes arrive with the engine.
int main() { return 0; }
