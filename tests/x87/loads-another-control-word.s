# expect: loads a control word that is neither the core's nor the caller's: Sum+0x1b: fldcw 0x1e(%esp)
# The word set is 53-bit precision (0x200), not the core's 64 bits.
	.include "Switches.inc"
	SUM_BEGINS
	fnstcw	30(%esp)
	mov	30(%esp), %ebx
	mov	%ebx, %eax
	and	$0xf0c0, %ax
	or	$0x23f, %ax
	mov	%ax, 30(%esp)
	fldcw	30(%esp)
	fldt	48(%esp)
	fldt	60(%esp)
	faddp	%st, %st(1)
	CALLERS_WORD 28(%esp)
	SUM_RETURNS
