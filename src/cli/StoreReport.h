#pragma once

#include <QTextStream>

// Tells the user on standard error what went wrong with the files Ovalith keeps (a write that
// failed, a stored list that could not be read and was moved aside), each once, and keeps a
// run whose writes failed from ending as a success.
namespace StoreReport {
// Prints each notice as it comes, for commands that run until stopped.
void follow(QTextStream& err);
// Stores what the run recorded, prints the notices not printed yet and returns the exit
// status: a success turns into a failure when anything could not be saved.
int finish(int status, QTextStream& err);
} // namespace StoreReport
