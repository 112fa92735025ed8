// The component kit every screen builds on; import from here rather than from the component files. The
// components that only lazily loaded screens use are imported from their own files instead: whatever this file
// names travels in the boot chunk.
export { BrandMark } from './brand_mark/brand_mark';
export { Badge, type BadgeProps, type BadgeTone } from './badge/badge';
export {
  Button,
  IconButton,
  type ButtonProps,
  type ButtonSize,
  type ButtonVariant,
  type IconButtonProps,
} from './button/button';
export {
  Dropdown,
  type DropdownItem,
  type DropdownProps,
  type DropdownTriggerProps,
} from './dropdown/dropdown';
export { EmptyState, type EmptyStateProps } from './empty_state/empty_state';
export { Input, type InputProps } from './field/input';
export { Spinner, type SpinnerSize } from './spinner/spinner';
export { Tooltip, TOOLTIP_DELAY_MS, type TooltipProps, type TooltipSide } from './tooltip/tooltip';
