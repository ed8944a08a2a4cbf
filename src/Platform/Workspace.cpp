// The interface's meta-object code travels with this file alone: a program that reaches only the
// workspace links none of the other interfaces' backends.
#include "Platform/Workspace.h"

#include "moc_Workspace.cpp"
