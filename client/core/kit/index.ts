// The component kit every screen builds on; import from here rather than from the component files.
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
export { Card, CardHeader, type CardHeaderProps, type CardProps } from './card/card';
export { Dialog, Sheet, DIALOG_EXIT_MS, type DialogProps, type DialogSize } from './dialog/dialog';
export {
  Dropdown,
  type DropdownItem,
  type DropdownProps,
  type DropdownTriggerProps,
} from './dropdown/dropdown';
export { EmptyState, type EmptyStateProps } from './empty_state/empty_state';
export { Input, type InputProps } from './field/input';
export { Select, type SelectProps } from './field/select';
export { Switch, type SwitchProps } from './field/switch';
export { Textarea, type TextareaProps } from './field/textarea';
export { Kbd } from './kbd/kbd';
export { Spinner, type SpinnerSize } from './spinner/spinner';
export { Table, type TableColumn, type TableProps } from './table/table';
export { Tabs, type TabItem, type TabsProps } from './tabs/tabs';
export { Tooltip, TOOLTIP_DELAY_MS, type TooltipProps, type TooltipSide } from './tooltip/tooltip';
