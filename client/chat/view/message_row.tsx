// One message of the thread: the user's bubble or the assistant's answer.
import { AssistantMessage } from '../message/assistant_message';
import type { MessageRowProps } from '../message/message_row_props';
import { UserMessage } from '../message/user_message';
import '../message/message_row.css';

export type { MessageRowProps };

export default function MessageRow(props: MessageRowProps) {
  return props.message.role === 'user' ? <UserMessage {...props} /> : <AssistantMessage {...props} />;
}
