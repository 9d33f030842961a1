import { FaProductHunt } from 'react-icons/fa';
import { MdOutlineDashboard } from 'react-icons/md';
import { IoHomeOutline, IoSettingsOutline } from 'react-icons/io5';
import { TbReportSearch } from 'react-icons/tb';

export const menuItems = [
  { icons: <IoHomeOutline size={28} />, label: 'Home' },
  { icons: <FaProductHunt size={28} />, label: 'Activos' },
  { icons: <MdOutlineDashboard size={28} />, label: 'Amenazas' },
  { icons: <IoSettingsOutline size={28} />, label: 'Analisis Riesgo' },
  { icons: <TbReportSearch size={28} />, label: 'Controles' },
];
