# expect: a call the check cannot follow: Sum+0x2a: call *%ecx
# The work comes as a pointer (an instantiation of the work left out of line and
# reached through it): the check cannot see what runs, so it cannot pass it.
	.include "Switches.inc"
	SUM_BEGINS
	CORE_WORD 30(%esp)
	mov	72(%esp), %ecx
	fldt	48(%esp)
	fstpt	(%esp)
	call	*%ecx
	fstpt	(%esp)
	CALLERS_WORD 28(%esp)
	SUM_RETURNS
