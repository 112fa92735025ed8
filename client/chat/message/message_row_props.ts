// What the thread hands every message row.
import type { ChatMessage } from '../conversations/records';

export interface MessageRowProps {
  message: ChatMessage;
  /** The conversation in the address, if any; references and "Copy reference" need it. */
  conversationId: string | undefined;
  /** The last answer of the thread, the one that can be regenerated. */
  isLast: boolean;
  /** Whether the conversation is streaming; rows hide their actions meanwhile. */
  streaming: boolean;
  editing: boolean;
  /** The name for the "Auto" badge of an answer whose skill the server chose. */
  autoSkillLabel?: string;
  onPinSkill?: (skillId: string) => void;
  onStartEdit?: () => void;
  onCancelEdit?: () => void;
  onSubmitEdit?: (messageId: string, content: string) => void;
  onRegenerate?: () => void;
}
