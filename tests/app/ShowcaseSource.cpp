// The showcase is part of the harudan executable, not of a library; the window tests build it in.
#include "app/Showcase.cpp"
