// The stack switches between host and guest code (see guest_call.h).
#include "guest_call.h"

#include "host_gate.h"

// The host stack pointer of the innermost CallGuest of this thread; each
// CallGuest frame keeps the previous value, the outermost one keeps 0.
__thread uint32_t os2_host_esp __attribute__((tls_model("local-exec"))) = 0;

// Six words are saved on the host stack and their address goes into os2_host_esp, then the
// arguments are pushed last first onto the guest stack. After the call esp is reloaded from
// os2_host_esp, so it does not matter whether the callee removed its arguments. A stackTop of 0
// continues 256 bytes below the current frame.
extern "C" uint32_t os2_call_guest(uint32_t entry, uint32_t stackTop, const uint32_t *args, uint32_t count);
// Follows the saved os2_host_esp values until it meets 0, so nested calls are dropped and the
// outermost CallGuest returns result. At least one CallGuest must be active on the thread.
extern "C" [[noreturn]] void os2_leave_guest(uint32_t result);
// Builds seven words in the 28 bytes below the target esp; six pops and the ret consume them,
// which leaves esp exactly at the target.
extern "C" [[noreturn]] void os2_resume(const os2::ResumeRegisters *regs);

// The push order in os2_call_guest, the pops in both exits and the offsets 28 to 40 of its
// arguments depend on each other: six saved words plus the return address make 28. Change them
// together.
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
3:  xorl %ebp, %ebp
    xorl %ebx, %ebx
    xorl %esi, %esi
    xorl %edi, %edi
    xorl %ecx, %ecx
    xorl %edx, %edx
    cld
    call *%eax
    movl %gs:os2_host_esp@ntpoff, %esp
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
// Set before the first switch and not cleared again.
volatile bool g_guestCodeRan = false;
}

uint32_t CallGuest(uint32_t entry, uint32_t stackTop, const uint32_t *args, uint32_t count) {
  g_guestCodeRan = true;
  return os2_call_guest(entry, stackTop, args, count);
}

bool GuestCodeRan() { return g_guestCodeRan; }

void LeaveGuest(uint32_t result) { os2_leave_guest(result); }

void ResumeAt(const ResumeRegisters *regs) { os2_resume(regs); }

}  // namespace os2
