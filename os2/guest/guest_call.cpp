// The stack switches between host and guest code (see guest_call.h).
#include "guest/guest_call.h"

#include "guest/arena.h"
#include "guest/host_gate.h"

// The host stack pointer of the innermost CallGuest of this thread; each
// CallGuest frame keeps the previous value, the outermost one keeps 0.
__thread uint32_t os2_host_esp __attribute__((tls_model("local-exec"))) = 0;

extern "C" uint32_t os2_call_guest(uint32_t entry, uint32_t stackTop, const uint32_t *args, uint32_t count);
extern "C" [[noreturn]] void os2_leave_guest(uint32_t result);
extern "C" [[noreturn]] void os2_resume(const os2::ResumeRegisters *regs);

asm(R"(
    .text
    .globl os2_call_guest
    .type os2_call_guest, @function
os2_call_guest:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushl %gs:os2_gate_depth@ntpoff
    pushl %gs:os2_host_esp@ntpoff
    movl %esp, %gs:os2_host_esp@ntpoff
    movl 28(%esp), %eax          # entry
    movl 32(%esp), %edx          # stack top
    movl 36(%esp), %esi          # arguments
    movl 40(%esp), %ecx          # count
    testl %edx, %edx
    jnz 1f
    leal -256(%esp), %edx        # continue below the current frame
1:  andl $-16, %edx
    movl %edx, %esp
    leal (%esi,%ecx,4), %esi
2:  testl %ecx, %ecx
    jz 3f
    subl $4, %esi
    pushl (%esi)
    decl %ecx
    jmp 2b
3:  movl %eax, %ebx               # entry (ebx is cleared below)
    movl %esp, %eax               # the guest's stack at the call
    movl %gs:os2_host_esp@ntpoff, %edx
    pushl 40(%edx)                # count
    pushl %eax
    pushl %edx
    call os2_guest_entering
    addl $12, %esp
    movl %ebx, %eax
    xorl %ebp, %ebp
    xorl %ebx, %ebx
    xorl %esi, %esi
    xorl %edi, %edi
    xorl %ecx, %ecx
    xorl %edx, %edx
    cld
    call *%eax
    movl %eax, %edi               # the result (edi is restored from the frame)
    cld
    pushl %esp
    call os2_guest_returned       # the frame this return belongs to
    movl %eax, %esp
    movl %edi, %eax
    popl %gs:os2_host_esp@ntpoff
    popl %gs:os2_gate_depth@ntpoff
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
    .size os2_call_guest, .-os2_call_guest

    .globl os2_leave_guest
    .type os2_leave_guest, @function
os2_leave_guest:
    movl 4(%esp), %eax
    movl %gs:os2_host_esp@ntpoff, %ecx
1:  movl (%ecx), %edx            # the frame's saved previous value
    testl %edx, %edx
    jz 2f
    movl %edx, %ecx
    jmp 1b
2:  movl %ecx, %esp
    popl %gs:os2_host_esp@ntpoff
    popl %gs:os2_gate_depth@ntpoff
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
    .size os2_leave_guest, .-os2_leave_guest

    .globl os2_leave_guest_entry
    .type os2_leave_guest_entry, @function
os2_leave_guest_entry:
    jmp os2_leave_guest
    .size os2_leave_guest_entry, .-os2_leave_guest_entry

    .globl os2_resume
    .type os2_resume, @function
os2_resume:
    movl 4(%esp), %ebx
    movl 28(%ebx), %ecx          # target esp
    subl $28, %ecx
    movl 40(%ebx), %eax
    movl %eax, (%ecx)            # es
    movl 44(%ebx), %eax
    movl %eax, 4(%ecx)           # ds
    movl 48(%ebx), %eax
    movl %eax, 8(%ecx)           # gs
    movl 12(%ebx), %eax
    movl %eax, 12(%ecx)          # ebx
    movl 4(%ebx), %eax
    movl %eax, 16(%ecx)          # ecx
    movl 36(%ebx), %eax
    movl %eax, 20(%ecx)          # eflags
    movl 32(%ebx), %eax
    movl %eax, 24(%ecx)          # eip
    movl 0(%ebx), %eax
    movl 8(%ebx), %edx
    movl 16(%ebx), %esi
    movl 20(%ebx), %edi
    movl 24(%ebx), %ebp
    movl %ecx, %esp
    popl %es
    popl %ds
    popl %gs
    popl %ebx
    popl %ecx
    popfl
    ret
    .size os2_resume, .-os2_resume
)");

namespace os2 {

namespace {
volatile bool g_guestCodeRan = false;

// The live CallGuest frames of this thread, kept in host memory: a guest
// routine that never returns (an exception handler that jumps to a frame
// of its own) leaves its frame behind, and a later return of an outer
// routine must find its own frame instead of that one.
struct CallRecord {
  uint32_t hostEsp;   // the frame os2_host_esp pointed at
  uint32_t guestEsp;  // stack pointer at the call, the first argument
  uint32_t window;    // bytes of arguments the routine may remove
};
constexpr uint32_t kMaxCallRecords = 64;
__thread CallRecord t_calls[kMaxCallRecords];
__thread uint32_t t_callDepth = 0;

// The stack a frame lives on: its arena range, or the host's stack.
uint32_t StackRegion(uint32_t address) {
  uint32_t start = 0, size = 0;
  return FindArenaRange(address, &start, &size) ? start : 0;
}
}  // namespace

extern "C" void os2_guest_entering(uint32_t hostEsp, uint32_t guestEsp, uint32_t count) {
  // Frames below the new one on the same stack were left for good.
  uint32_t region = StackRegion(hostEsp);
  while (t_callDepth && t_calls[t_callDepth - 1].hostEsp <= hostEsp &&
         StackRegion(t_calls[t_callDepth - 1].hostEsp) == region)
    --t_callDepth;
  if (t_callDepth < kMaxCallRecords) t_calls[t_callDepth++] = {hostEsp, guestEsp, count * 4};
}

extern "C" uint32_t os2_guest_returned(uint32_t guestEsp) {
  for (uint32_t i = t_callDepth; i-- > 0;)
    if (guestEsp - t_calls[i].guestEsp <= t_calls[i].window) {
      t_callDepth = i;
      os2_host_esp = t_calls[i].hostEsp;
      return t_calls[i].hostEsp;
    }
  return os2_host_esp;  // not recorded (nested too deeply)
}

uint32_t CallGuest(uint32_t entry, uint32_t stackTop, const uint32_t *args, uint32_t count) {
  g_guestCodeRan = true;
  return os2_call_guest(entry, stackTop, args, count);
}

bool GuestCodeRan() { return g_guestCodeRan; }

void LeaveGuest(uint32_t result) {
  // The chain of saved values through the frames may pass frames that an
  // exception handler jumped out of (their memory is the guest's again):
  // the outermost frame comes from the records, which live in host memory.
  if (t_callDepth) os2_host_esp = t_calls[0].hostEsp;
  t_callDepth = 0;
  os2_leave_guest(result);
}

void ResumeAt(const ResumeRegisters *regs) { os2_resume(regs); }

}  // namespace os2
