# expect: loads a control word the check cannot trace: Sum+0x10: fldcw (%eax)
# The word to set comes from the caller's memory: the check cannot tell what it is.
	.include "Switches.inc"
	SUM_BEGINS
	fnstcw	30(%esp)
	mov	30(%esp), %ebx
	mov	72(%esp), %eax
	fldcw	(%eax)
	fldt	48(%esp)
	fldt	60(%esp)
	faddp	%st, %st(1)
	CALLERS_WORD 28(%esp)
	SUM_RETURNS
