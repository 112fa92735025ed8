// The chat screen at "/chat" and "/chat/:id": one conversation as a thread with the composer under it, or, with
// nothing open yet, the greeting. It holds the choice of skill and model, starts turns through the chat store
// and runs compaction.
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { lazy, Suspense, useCallback, useEffect, useRef, useState } from 'react';
import { useNavigate, useParams } from 'react-router';
import { toast } from '../../core/toast/toast';
import { useStore } from 'zustand';
import { errorText } from '../../core/api/errors';
import { usePhoneLayout } from '../../core/media/media_query';
import { chatApi } from '../conversations/chat_api';
import { chatKeys } from '../conversations/query_keys';
import { chatQueries } from '../conversations/query_options';
import type { AttachmentRef } from '../conversations/records';
import { Composer, useFileDrop, type FileSlot } from '../composer';
import { skillsQuery } from '../../workspace/skills/display';
import { chatStore } from '../session/chat_store_instance';
import { ChatHeader } from './chat_header';
import { EmptyChat } from './empty_chat';
import { lightboxStore } from '../message/lightbox_store';
import { useSlashCommands } from '../slash_commands/use_slash_commands';
import type { RenderRow } from './thread';
import { useChatChoices } from './use_chat_choices';
import { useCompaction } from './use_compaction';
import { useContextRefresh, useConversationSync } from './use_conversation_sync';
import { useFrameSession } from './use_frame_session';
import { useSkillNames } from './use_skill_names';
import { ChatLogo } from './chat_logo';
import './chat_view.css';

/** Typed alone, these words compact the conversation instead of being sent. */
const COMPACT_COMMANDS = ['/compact', '/summarize'];

// The thread, the row parts and the lightbox load with the first row and the first opened image: the empty chat,
// where a signed-in start lands, draws none of them. A draft starts loading the thread and the row parts, so they
// are there once it is sent.
const loadMessageRow = () => import('./message_row');
const MessageRow = lazy(loadMessageRow);
const loadThread = () => import('./thread');
const Thread = lazy(() => loadThread().then((module) => ({ default: module.Thread })));
const Lightbox = lazy(() => import('../message/lightbox'));
const ChatDataSheet = lazy(() => import('../chat_data/chat_data_sheet'));
const DropOverlay = lazy(() =>
  import('../composer/drop_overlay').then((module) => ({ default: module.DropOverlay })),
);

export function ChatView() {
  const { id } = useParams();
  const navigate = useNavigate();
  const queryClient = useQueryClient();
  const phoneLayout = usePhoneLayout();
  const lightboxOpen = useStore(lightboxStore, (state) => state.item !== null);
  const session = useFrameSession(id);

  const skills = useQuery(skillsQuery());
  const models = useQuery(chatQueries.models());
  const conversation = useQuery({ ...chatQueries.conversation(id ?? ''), enabled: Boolean(id) });
  const assets = useQuery({ ...chatQueries.assets(id ?? ''), enabled: Boolean(id) });
  const context = useQuery({ ...chatQueries.context(id ?? ''), enabled: Boolean(id) });
  const projectId = conversation.data?.project_id;
  const projects = useQuery({ ...chatQueries.projects(), enabled: Boolean(projectId) });
  const project = projects.data?.items.find((item) => item.id === projectId);

  const choices = useChatChoices(skills.data, models.data?.items);
  useConversationSync(id, conversation.data, choices.applyConversation);
  useContextRefresh(id, session.streaming);
  const { compacting, compact } = useCompaction(id);

  const [draft, setDraft] = useState('');
  const [editingId, setEditingId] = useState<string | null>(null);
  const [chatDataOpen, setChatDataOpen] = useState(false);
  // The sheet's code loads when it is first asked for and stays for its closing animation.
  const [chatDataShown, setChatDataShown] = useState(false);
  if (chatDataOpen && !chatDataShown) setChatDataShown(true);
  const composerField = useRef<HTMLTextAreaElement>(null);
  const composerFiles = useRef<FileSlot | null>(null);
  const drop = useFileDrop((files) => composerFiles.current?.(files));

  const { model, skillId } = choices;
  const turnChoices = useCallback(() => ({ model, skillId }), [model, skillId]);

  const onSend = async (text: string, attachments: AttachmentRef[]) => {
    // The menu takes Enter while it shows; typed alone with the menu dismissed, these still compact.
    if (compact && COMPACT_COMMANDS.includes(text.toLowerCase())) return void compact();
    let conversationId = id;
    if (!conversationId) {
      try {
        conversationId = (await chatApi.createConversation(turnChoices())).id;
      } catch (error) {
        toast.error(errorText(error));
        return;
      }
      void queryClient.invalidateQueries({ queryKey: chatKeys.conversations() });
      void navigate(`/chat/${encodeURIComponent(conversationId)}`, { replace: true });
    }
    void chatStore.getState().send({
      conversationId,
      content: text,
      ...turnChoices(),
      attachmentIds: attachments.map((attachment) => attachment.id),
      attachmentNames: attachments,
    });
  };
  const onStop = () => id && chatStore.getState().stop(id);

  // Ctrl/Cmd+K reaches the composer from anywhere in the view; Escape stops a running answer.
  const streaming = session.streaming;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'k') {
        event.preventDefault();
        composerField.current?.focus();
      } else if (event.key === 'Escape' && streaming && id) {
        chatStore.getState().stop(id);
      }
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [streaming, id]);

  const composer = (
    <Composer
      draft={draft}
      onDraftChange={(text) => {
        if (text) void Promise.all([loadMessageRow(), loadThread()]);
        setDraft(text);
      }}
      skills={skills.data ?? []}
      models={models.data?.items ?? []}
      skillId={choices.skillId}
      onSkillChange={choices.chooseSkill}
      model={choices.model}
      onModelChange={choices.chooseModel}
      streaming={streaming}
      compacting={compacting}
      onSend={(text, attachments) => void onSend(text, attachments)}
      onStop={onStop}
      onCompact={compact ? () => void compact() : undefined}
      context={id ? context.data : undefined}
      fileSlotRef={composerFiles}
      textareaRef={composerField}
      useSlashMenu={useSlashCommands}
    />
  );

  const skillList = skills.data;
  const skillNames = useSkillNames(skillList);
  const fixedSkillId = conversation.data?.skill_id;
  // Stable between keystrokes and stream frames, so that only the rows whose inputs changed are drawn again.
  const renderRow = useCallback<RenderRow>(
    (message, state) => {
      const autoSkillName = () => {
        if (fixedSkillId || !message.skill_id) return undefined;
        if (!message.pending && message.content.trim() === '') return undefined;
        return skillNames.get(message.skill_id) ?? message.skill_name;
      };
      return (
        <Suspense fallback={null}>
          <MessageRow
            message={message}
            conversationId={id}
            isLast={state.isLast}
            streaming={streaming}
            autoSkillLabel={message.role === 'assistant' ? autoSkillName() : undefined}
            onPinSkill={choices.chooseSkill}
            editing={editingId === message.id}
            onStartEdit={id ? () => setEditingId(message.id) : undefined}
            onCancelEdit={() => setEditingId(null)}
            onSubmitEdit={(messageId, content) => {
              setEditingId(null);
              if (id)
                void chatStore
                  .getState()
                  .editAndResend({ conversationId: id, messageId, content, ...turnChoices() });
            }}
            onRegenerate={
              id
                ? () => void chatStore.getState().regenerate({ conversationId: id, ...turnChoices() })
                : undefined
            }
          />
        </Suspense>
      );
    },
    [fixedSkillId, skillNames, streaming, editingId, id, turnChoices, choices.chooseSkill],
  );

  const empty = !id && session.messages.length === 0;
  return (
    <div className="chat-view" {...drop.handlers}>
      {(!empty || phoneLayout) && (
        <ChatHeader
          title={empty ? undefined : conversation.data?.title}
          project={project}
          streaming={streaming}
          phoneLayout={phoneLayout}
          assetCount={id ? (assets.data?.items.length ?? 0) : undefined}
          onOpenChatData={id ? () => setChatDataOpen(true) : undefined}
        />
      )}
      {empty ? (
        <EmptyChat
          skills={skillList ?? []}
          logo={<ChatLogo />}
          composer={composer}
          onPickSkill={(skillId, description) => {
            choices.chooseSkill(skillId);
            setDraft(description);
            composerField.current?.focus();
          }}
        />
      ) : (
        <Suspense fallback={null}>
          <Thread
            conversationKey={id ?? ''}
            messages={session.messages}
            streaming={streaming}
            loading={conversation.isPending && Boolean(id)}
            summary={conversation.data?.summary?.text}
            renderRow={renderRow}
            footer={composer}
          />
        </Suspense>
      )}
      {lightboxOpen && (
        <Suspense fallback={null}>
          <Lightbox />
        </Suspense>
      )}
      {id && chatDataShown && (
        <Suspense fallback={null}>
          <ChatDataSheet
            conversationId={id}
            open={chatDataOpen}
            onOpenChange={setChatDataOpen}
            assets={assets.data?.items ?? []}
            loading={assets.isPending}
          />
        </Suspense>
      )}
      {drop.dragging && (
        <Suspense fallback={null}>
          <DropOverlay />
        </Suspense>
      )}
    </div>
  );
}

export default ChatView;
