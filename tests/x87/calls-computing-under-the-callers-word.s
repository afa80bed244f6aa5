# expect: called under the caller's control word: Sum+0xb: call 0 <AddInScope>
# The work is called before the switch.
	.include "Switches.inc"
	SUM_BEGINS
	fldt	48(%esp)
	fstpt	(%esp)
	call	_AddInScope
	CORE_WORD 30(%esp)
	fstpt	(%esp)
	CALLERS_WORD 28(%esp)
	SUM_RETURNS
