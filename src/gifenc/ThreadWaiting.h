#pragma once

namespace gifenc::ThreadWaiting {

// libimagequant works with an OpenMP team in every frame it quantises, and the encoder
// quantises several frames at once. OpenMP threads that wait for work spin by default, and on
// a machine with few cores that spinning takes the cores the other frames need (a quarter of
// the encoder's time at two cores). Waiting threads are told to sleep instead. The OpenMP
// runtime reads that setting once, as it is loaded, so when it is not set yet the encoder sets
// it and starts itself again with the same arguments. Call first thing in main().
void sleepWhileIdle(char** argv);

} // namespace gifenc::ThreadWaiting
