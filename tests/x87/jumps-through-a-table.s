# expect: a jump the check cannot follow: Sum+0x23: jmp *%eax
# A jump through a table (a switch statement): the check cannot see where it goes.
	.include "Switches.inc"
	SUM_BEGINS
	CORE_WORD 30(%esp)
	mov	72(%esp), %eax
	jmp	*%eax
	CALLERS_WORD 28(%esp)
	SUM_RETURNS
