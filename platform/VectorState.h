#pragma once
// Parts of Qt (its string hashing among them) leave the upper halves of the vector registers in
// use on processors with wide AES and AVX-512. Until they are cleared, every SSE instruction of
// that thread pays for merging them: building strings runs three to four times slower, and a
// thread started meanwhile inherits the state. Long loops clear it before they start and after
// they hand control to the event loop.

// Clears the upper halves of the vector registers of the calling thread; does nothing on a
// processor without AVX.
void ClearUpperVectorState();
