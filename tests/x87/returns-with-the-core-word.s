# expect: returns with the core's control word: Sum+0x3e: ret
# One path, for a zero operand, returns before the caller's word is back.
	.include "Switches.inc"
	SUM_BEGINS
	CORE_WORD 30(%esp)
	fldt	48(%esp)
	fldt	60(%esp)
	faddp	%st, %st(1)
	mov	56(%esp), %eax
	test	%eax, %eax
	je	1f
	CALLERS_WORD 28(%esp)
1:	SUM_RETURNS
