// The lists the host reads (modules, lines, symbols, breakpoints, type
// information ...) are C records linked through their Next field, made
// with calloc and freed with free, since the host walks them as plain
// memory.  These make, append and free such lists.
#pragma once

#include <cstdlib>

namespace tvdbg {

// A zeroed record (freed with free).
template <typename T>
T *NewRecord() {
  return static_cast<T *>(calloc(1, sizeof(T)));
}

// Appends r at the end of the list that starts at *head.
template <typename T>
void AppendRecord(T **head, T *r) {
  while (*head) head = &(*head)->Next;
  *head = r;
}

// Appends in order without walking the list each time.
template <typename T>
struct Tail {
  explicit Tail(T **head) : at(head) {}
  void Add(T *r) {
    *at = r;
    at = &r->Next;
  }
  T **at;
};

// Frees every record of a list; `freeFields` frees what a record points
// at before the record itself goes.
template <typename T, typename F>
void FreeRecords(T *head, F freeFields) {
  while (head) {
    T *next = head->Next;
    freeFields(head);
    free(head);
    head = next;
  }
}

template <typename T>
void FreeRecords(T *head) {
  FreeRecords(head, [](T *) {});
}

}  // namespace tvdbg
