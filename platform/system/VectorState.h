#pragma once
// Parts of Qt (its string hashing, its image fills and text) leave the upper halves of the AVX
// registers in use on processors that have them. Until they are cleared, every SSE instruction of
// that thread pays for merging them (the import's counter texts in BM_Import,
// bench/ImportBench.cpp, show it), and a thread started meanwhile inherits the state. Loops of SSE
// code clear it before they start and after they hand control to Qt.

// Clears the upper halves of the AVX registers of the calling thread; does nothing on a processor
// without AVX.
void ClearUpperVectorState();
