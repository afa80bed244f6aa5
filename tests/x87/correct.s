# expect: no fault
# The core's pattern: switch, call the work, switch back, and take a double that a
# function returns off the x87 stack under the caller's word.
	.include "Switches.inc"
	SUM_BEGINS
	CORE_WORD 30(%esp)
	fldt	48(%esp)
	fstpt	(%esp)
	fldt	60(%esp)
	fstpt	12(%esp)
	call	_AddInScope
	fstpt	(%esp)
	CALLERS_WORD 28(%esp)
	call	_Narrow
	fstpl	32(%esp)
	SUM_RETURNS
