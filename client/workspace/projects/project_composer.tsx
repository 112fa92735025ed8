// The composer on a project page: a message here starts a conversation inside the project, hands the message to
// the chat without waiting for the answer, and opens that conversation, where the answer streams in. When the
// conversation cannot be created, the text and the attachments go back into the composer.
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { errorText } from '../../core/api/errors';
import { toast } from '../../core/toast/toast';
import { Composer, type ReturnSlot, type SentAttachment } from '../../chat/composer';
import { chatApi, chatKeys, chatQueries, chatStore } from '../../chat/conversations';
import { skillsQuery } from '../skills/display';
import { useProjectChoices } from './use_project_choices';

const NO_STOP = () => undefined;

export function ProjectComposer({ projectId }: { projectId: string }) {
  const { t } = useTranslation('projects');
  const navigate = useNavigate();
  const client = useQueryClient();
  const skills = useQuery(skillsQuery());
  const models = useQuery(chatQueries.models());
  const choices = useProjectChoices(skills.data, models.data?.items);
  const [draft, setDraft] = useState('');
  const giveBack = useRef<ReturnSlot | null>(null);

  const send = async (text: string, attachments: SentAttachment[]) => {
    const { skillId, model } = choices;
    let conversationId: string;
    try {
      conversationId = (await chatApi.createConversation({ projectId, skillId, model })).id;
    } catch (error) {
      toast.error(errorText(error));
      setDraft(text);
      giveBack.current?.(attachments);
      return;
    }
    void client.invalidateQueries({ queryKey: chatKeys.conversations() });
    void chatStore.getState().send({
      conversationId,
      content: text,
      model,
      skillId,
      attachmentIds: attachments.map((attachment) => attachment.id),
      attachmentNames: attachments.map(({ id, filename }) => ({ id, filename })),
    });
    void navigate(`/chat/${encodeURIComponent(conversationId)}`);
  };

  return (
    <Composer
      draft={draft}
      onDraftChange={setDraft}
      skills={skills.data ?? []}
      models={models.data?.items ?? []}
      skillId={choices.skillId}
      onSkillChange={choices.chooseSkill}
      model={choices.model}
      onModelChange={choices.chooseModel}
      streaming={false}
      compacting={false}
      onStop={NO_STOP}
      onSend={(text, attachments) => void send(text, attachments)}
      placeholder={t('composerPlaceholder')}
      autoFocus
      returnSlotRef={giveBack}
    />
  );
}
