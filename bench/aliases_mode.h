#pragma once

namespace zv::bench {

// "aliases N": a zentro.ini with N aliases (all naming one directory that is there), read
// and written by the program's configuration as at start and at quit. Returns the process
// exit code.
int runAliases(int count);

} // namespace zv::bench
